// The level file "VarnLevels.json": one record per stage, mission by mission, read on first use
// and kept for the life of the process.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/BaseConfig.h"
#include "data/VarnLevel.h"

namespace varn {

class VarnLevels : public BaseConfig<VarnLevels, VarnLevel> {
public:
    static constexpr const char* FileName = "VarnLevels";
    static constexpr int TotalLevels = 3;  // missions
    static constexpr int levelSize = 5;    // stages per mission

    VarnLevels() = default;
    // A configuration over a document read elsewhere (the level tools read any file).
    explicit VarnLevels(JsonDoc doc) : BaseConfig(std::move(doc)) {}

    std::string ResourceName() const override { return FileName; }
    std::optional<std::string> RootKey() const override { return std::string(FileName); }
    const Converter& ItemConverter() const override;
    // The game never writes the level file.
    void Save() override {}

    // The level file the game loads: the writable data folder's copy when there is one, else
    // the packaged file.
    static std::filesystem::path GameFile();

    // All records in file order; the first access loads the file. Null when it had no records.
    static std::shared_ptr<ItemList> LevelsList() { return Instance()->Items(); }
    // The record at fileIndex (mission x 5 + stage). An error naming the file and the record
    // when the file has no records or none at that position.
    static std::shared_ptr<VarnLevel> Level(int fileIndex);
    // The same over this configuration's records.
    std::shared_ptr<VarnLevel> Record(int fileIndex);

    void Add(nlohmann::json item) override;
    void Remove(const ItemPtr& item) override;

protected:
    void LoadItems() override;

private:
    // Tells each record its position, for error messages.
    void LabelRecords();
};

}  // namespace varn
