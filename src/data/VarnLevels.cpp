/*
 * Finds the level file, builds its records and hands them out by position. Loading, adding and
 * removing all go through BaseConfig first and then relabel the records, so that each error
 * message names the current position.
 */
#include "data/VarnLevels.h"

#include <stdexcept>

#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"

namespace varn {

namespace {

const std::string kFile = std::string(VarnLevels::FileName) + ".json";

}  // namespace

std::filesystem::path VarnLevels::GameFile() {
    const DataFolders& folders = EngineContext::Running().Folders();
    if (!folders.data.empty()) {
        const std::filesystem::path copy = folders.data / kFile;
        // With the error_code overload a failed lookup does not throw; it counts as no copy and
        // the packaged file is used.
        std::error_code ignored;
        if (std::filesystem::exists(copy, ignored)) return copy;
    }
    return folders.Packaged() / kFile;
}

const VarnLevels::Converter& VarnLevels::ItemConverter() const {
    static const Converter converter = [](JsonDoc record) {
        return std::make_shared<VarnLevel>(std::move(record));
    };
    return converter;
}

std::shared_ptr<VarnLevel> VarnLevels::Level(int fileIndex) {
    return Instance()->Record(fileIndex);
}

std::shared_ptr<VarnLevel> VarnLevels::Record(int fileIndex) {
    const std::shared_ptr<ItemList> records = Items();
    if (!records) throw std::runtime_error(kFile + ": no level records could be read");
    // The negative test must come first, since the cast would turn -1 into a huge index.
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= records->size()) {
        throw std::out_of_range(kFile + ": record " + std::to_string(fileIndex) +
                                " is beyond the last record (the file holds " +
                                std::to_string(records->size()) + ")");
    }
    return (*records)[static_cast<size_t>(fileIndex)];
}

void VarnLevels::LoadItems() {
    BaseConfig::LoadItems();
    LabelRecords();
}

void VarnLevels::Add(nlohmann::json item) {
    BaseConfig::Add(std::move(item));
    LabelRecords();
}

void VarnLevels::Remove(const ItemPtr& item) {
    const size_t before = items ? items->size() : 0;
    BaseConfig::Remove(item);
    // Only a shrunken list proves the removal. The caller still holds the record, which no longer
    // has a position to name.
    if (items && items->size() < before) item->where.clear();
    LabelRecords();
}

// Renumbers the whole list, because removing record 3 turns record 4 into record 3. Null entries
// keep their position but get no label.
void VarnLevels::LabelRecords() {
    if (!items) return;
    for (size_t i = 0; i < items->size(); ++i) {
        if ((*items)[i]) (*items)[i]->where = kFile + " record " + std::to_string(i);
    }
}

}  // namespace varn
