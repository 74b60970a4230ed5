// A configuration: one JSON document read by name on first use and kept for the life of the
// game's thread (each game runs on its own), whose array under RootKey becomes a list of models
// (one per object element).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/BaseModel.h"
#include "data/Util.h"

namespace varn {

// TConfig is the concrete configuration (default-constructible), TItem a BaseModel subclass.
template <class TConfig, class TItem>
class BaseConfig : public BaseModel {
public:
    using ItemPtr = std::shared_ptr<TItem>;
    using ItemList = std::vector<ItemPtr>;
    using Converter = std::function<ItemPtr(JsonDoc)>;
    using Deserializer = std::function<JsonDoc(const std::string&)>;

    BaseConfig() = default;
    explicit BaseConfig(JsonDoc doc) : BaseModel(std::move(doc)) {}

    // The configuration, created and loaded on first access. When loading fails the error
    // passes to the caller and the (empty) configuration stays.
    static std::shared_ptr<TConfig> Instance() {
        const std::lock_guard<std::recursive_mutex> lock(padLock);
        if (!Loaded()) {
            Loaded() = std::make_shared<TConfig>();
            // Set before loading, so that a reader inside Load already finds it.
            static_cast<BaseConfig&>(*Loaded()).Load();
        }
        return Loaded();
    }

    // The models, built on first access; null when the document has no array under RootKey.
    // The list is shared: Add and Remove change it in place.
    virtual std::shared_ptr<ItemList> Items() {
        const std::lock_guard<std::recursive_mutex> lock(padLock);
        if (!items) LoadItems();
        return items;
    }

    virtual std::string ResourceName() const = 0;
    // The key of the item array; none for a configuration without items.
    virtual std::optional<std::string> RootKey() const = 0;
    // Reads a document by resource name: the writable data folder's copy, else the packaged one.
    virtual Deserializer DeserializeFunc() const {
        return [](const std::string& name) { return Util::DeSerializeJsonDocFromCacheOrResource(name); };
    }
    virtual const Converter& ItemConverter() const = 0;

    // Drops the document, the items and the loaded configuration: the next Instance loads anew.
    virtual void Clear() {
        const std::lock_guard<std::recursive_mutex> lock(padLock);
        record.reset();
        items.reset();
        const std::shared_ptr<TConfig> keep = std::move(Loaded());  // this may be that object
    }
    // Clear, then load this same object again.
    virtual void Refresh() {
        const std::lock_guard<std::recursive_mutex> lock(padLock);
        const std::shared_ptr<TConfig> keep = Loaded();  // this may be that object
        Clear();
        Load();
    }

    // Appends the object to the document's array and its model to the items; nothing when there
    // is no such array.
    virtual void Add(nlohmann::json item) {
        if (!item.is_object())
            throw std::invalid_argument(ResourceName() + ": an added item must be a JSON object");
        const std::lock_guard<std::recursive_mutex> lock(padLock);
        nlohmann::json* array = PreparedArray();
        if (!array) return;
        array->push_back(std::move(item));
        ShareRecords(*array);  // the array may have moved
        items->push_back(ItemConverter()(Share(array->back())));
    }
    // Removes the model and its object from the document; nothing when it is not one of the items.
    virtual void Remove(const ItemPtr& item) {
        const std::lock_guard<std::recursive_mutex> lock(padLock);
        nlohmann::json* array = PreparedArray();
        if (!array || !item) return;
        size_t index = 0;
        while (index < items->size() && (*items)[index] != item) ++index;
        const auto element = NthObject(*array, index);
        if (index == items->size() || element == array->end()) return;
        // The removed model keeps its values in a document of its own.
        item->UpdateDoc(std::make_shared<nlohmann::json>(*element));
        array->erase(element);
        items->erase(items->begin() + static_cast<std::ptrdiff_t>(index));
        ShareRecords(*array);
    }
    virtual void Save() = 0;

protected:
    virtual void PreLoad() {}
    virtual void Load() {
        PreLoad();
        const Deserializer deserialize = DeserializeFunc();
        UpdateDoc(deserialize(ResourceName()));
        LoadItems();
        PostLoad();
    }
    virtual void PostLoad() {}
    // One model per object element of the array under RootKey, in order, each sharing its
    // element with the document. Without a document or such an array the items stay as they were.
    virtual void LoadItems() {
        nlohmann::json* array = RootArray();
        if (!array) return;
        items = std::make_shared<ItemList>();
        for (const nlohmann::json& element : *array) {
            if (element.is_object()) items->push_back(ItemConverter()(Share(element)));
        }
    }

private:
    nlohmann::json* RootArray() const {
        const std::optional<std::string> key = RootKey();
        if (!key || !record || !record->is_object()) return nullptr;
        const auto it = record->find(*key);
        return it != record->end() && it->is_array() ? &*it : nullptr;
    }
    // The root array once the items are built; null when either is missing.
    nlohmann::json* PreparedArray() {
        if (!items) LoadItems();
        return items ? RootArray() : nullptr;
    }
    static nlohmann::json::iterator NthObject(nlohmann::json& array, size_t n) {
        for (auto it = array.begin(); it != array.end(); ++it) {
            if (it->is_object() && n-- == 0) return it;
        }
        return array.end();
    }
    // Points each model at its object again after the array changed: the models follow the
    // array's object elements in order.
    void ShareRecords(nlohmann::json& array) {
        auto element = array.begin();
        for (const ItemPtr& model : *items) {
            while (element != array.end() && !element->is_object()) ++element;
            if (element == array.end()) return;
            if (model) model->UpdateDoc(Share(*element));
            ++element;
        }
    }

    static inline std::recursive_mutex padLock;
    // This thread's game's configuration.
    static std::shared_ptr<TConfig>& Loaded() {
        thread_local std::shared_ptr<TConfig> config;
        return config;
    }

protected:
    std::shared_ptr<ItemList> items;  // null until built
};

}  // namespace varn
