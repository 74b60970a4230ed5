// The game library's static helpers: collections, text and numbers, time, device queries, XML and
// JSON files, web requests and pings, and the library's own logging sink (which discards).
#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <cereal/archives/xml.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/net/WebRequest.h"

namespace varn {

class Object;

// ---- Document type and readers shared with the configuration loader ---------------------------
// A JSON object document; null when there is none. Shared, not copied, by whoever holds it.
using JsonDoc = std::shared_ptr<nlohmann::json>;
using TextTransform = std::function<std::string(const std::string&)>;

class Util {
    template <class List>
    using Item = std::ranges::range_value_t<List>;

public:
    // ---- Collections ----------------------------------------------------------------------------
    // A list is passed by pointer; nullptr is a missing list. Where a missing list has no meaning of
    // its own it is an error (std::invalid_argument), as a null reference would be.

    template <class List, class Selector>
    static auto Select(const List* list, Selector selector) {
        std::vector<std::decay_t<std::invoke_result_t<Selector&, const Item<List>&>>> result;
        for (const auto& item : Required(list, "Select")) result.push_back(selector(item));
        return result;
    }

    template <class List, class Comparator>
    static std::vector<Item<List>> FilterList(const List* list, Comparator comparator) {
        std::vector<Item<List>> result;
        if (!list) return result;
        for (const auto& item : *list)
            if (comparator(item)) result.push_back(item);
        return result;
    }

    template <class List, class Selector>
    static auto SelectMany(const List* list, Selector selector) {
        using Inner = std::decay_t<std::invoke_result_t<Selector&, const Item<List>&>>;
        std::vector<std::ranges::range_value_t<Inner>> result;
        for (const auto& item : Required(list, "SelectMany"))
            for (const auto& inner : selector(item)) result.push_back(inner);
        return result;
    }

    template <class List, class Comparator>
    static Item<List> FirstOrDefault(const List* list, Comparator comparator) {
        for (const auto& item : Required(list, "FirstOrDefault"))
            if (comparator(item)) return item;
        return Item<List>{};
    }

    template <class List, class Comparator>
    static bool Any(const List* list, Comparator comparator) {
        return list && std::ranges::any_of(*list, comparator);
    }

    template <class List, class Predicate>
    static bool All(const List* list, Predicate predicate) {
        return !list || std::ranges::all_of(*list, predicate);
    }

    template <class List, class Comparator>
    static int Count(const List* list, Comparator comparator) {
        return static_cast<int>(FilterList(list, comparator).size());
    }

    template <class List, class Value>
    requires(!std::is_same_v<List, std::vector<std::string>>) static bool Contains(const List* list,
                                                                                   const Value& value) {
        return std::ranges::any_of(Required(list, "Contains"),
                                   [&](const auto& item) { return item == value; });
    }

    // The text form: a missing array holds nothing.
    static bool Contains(const std::vector<std::string>* array, std::string_view value);

    template <class T, class Predicate>
    static int IndexOf(const std::vector<T>* list, Predicate predicate) {
        if (!list) return -1;
        const auto found = std::ranges::find_if(*list, predicate);
        return found == list->end() ? -1 : static_cast<int>(found - list->begin());
    }

    // Keeps the first occurrence of each distinct item, in order.
    template <class T>
    static std::vector<T> UniqueList(const std::vector<T>* list) {
        std::vector<T> result;
        for (const T& item : Required(list, "UniqueList"))
            if (std::ranges::find(result, item) == result.end()) result.push_back(item);
        return result;
    }

    template <class List, class Action>
    static void ForEach(const List* list, Action action) {
        for (const auto& item : Required(list, "ForEach")) action(item);
    }

    template <class T>
    static void AddElementToArray(std::vector<T>& array, T item) {
        array.push_back(std::move(item));
    }

    // A shuffled copy; the input stays as it was. Seeded from the clock's milliseconds, so two
    // shuffles within the same millisecond give the same order.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>* list) {
        std::vector<T> copy = Required(list, "Shuffle");
        ShuffleInPlace(copy.begin(), copy.size());
        return copy;
    }

    template <class T, size_t N>
    static std::array<T, N> Shuffle(const std::array<T, N>* array) {
        std::array<T, N> copy = Required(array, "Shuffle");
        ShuffleInPlace(copy.begin(), N);
        return copy;
    }

    // The item with the greatest key; ties keep the earlier item. The comparer returns a negative
    // number, 0 or a positive number. An empty list is "Sequence contains no elements".
    template <class List, class Selector, class Comparer>
    static Item<List> MaxBy(const List* source, Selector selector, Comparer comparer) {
        using Key = std::decay_t<std::invoke_result_t<Selector&, const Item<List>&>>;
        const std::function<Key(const Item<List>&)> select(std::move(selector));
        const std::function<int(const Key&, const Key&)> compare(std::move(comparer));
        if (!source) throw std::invalid_argument("Util::MaxBy: source is missing");
        if (!select) throw std::invalid_argument("Util::MaxBy: selector is missing");
        if (!compare) throw std::invalid_argument("Util::MaxBy: comparer is missing");
        auto it = std::ranges::begin(*source);
        const auto end = std::ranges::end(*source);
        if (it == end) throw std::logic_error("Sequence contains no elements");
        Item<List> best = *it;
        Key bestKey = select(best);
        for (++it; it != end; ++it) {
            Key key = select(*it);
            if (compare(key, bestKey) > 0) {
                best = *it;
                bestKey = std::move(key);
            }
        }
        return best;
    }

    template <class List, class Selector>
    static Item<List> MaxBy(const List* source, Selector selector) {
        using Key = std::decay_t<std::invoke_result_t<Selector&, const Item<List>&>>;
        return MaxBy(source, std::move(selector), &DefaultCompare<Key>);
    }

    // (a, b) -> key(a) compared with key(b): negative, 0 or positive.
    template <class T, class Selector>
    static std::function<int(const T&, const T&)> GetComparisonAscending(Selector fieldSelector) {
        return [fieldSelector](const T& a, const T& b) {
            return DefaultCompare(fieldSelector(a), fieldSelector(b));
        };
    }

    template <class T, class Selector>
    static std::function<int(const T&, const T&)> GetComparisonDescending(Selector fieldSelector) {
        return [fieldSelector](const T& a, const T& b) {
            return DefaultCompare(fieldSelector(b), fieldSelector(a));
        };
    }

    // ---- Text and numbers -----------------------------------------------------------------------

    // Rotates every character from '!' to '~' by 47 places within that run; its own inverse.
    static std::string ROT47Str(const std::string& text);
    // SHA-1 of the text as 7-bit ASCII (other characters become '?'), in 40 lower-case hex digits.
    static std::string SHA1Encode(const std::string& text);
    // Standard-alphabet Base64 of the bytes, padded to a multiple of four characters.
    static std::string Base64Encode(std::string_view bytes);
    // Each character outside ASCII (one UTF-8 sequence) becomes '?'.
    static std::string ToAscii(std::string_view text);
    // Upper-cases a word of one character, else its first character.
    static std::string ToTitleCase(const std::string& word);

    // Every entry as key:value followed by ',', in the dictionary's order, with trailing commas cut.
    template <class Dictionary>
    static std::string ConvertToString(const Dictionary& dictionary) {
        std::string text;
        for (const auto& [key, value] : dictionary) text += std::string(key) + ":" + std::string(value) + ",";
        while (!text.empty() && text.back() == ',') text.pop_back();
        return text;
    }

    // The same entries under the text form of their keys; of two keys with the same text form the
    // later entry wins.
    template <class Dictionary>
    static std::map<std::string, typename Dictionary::mapped_type> ConvertToGenericDictionary(
        const Dictionary& dictionary) {
        std::map<std::string, typename Dictionary::mapped_type> result;
        for (const auto& [key, value] : dictionary) result[TextForm(key)] = value;
        return result;
    }

    // "RRGGBB..." in hexadecimal, later characters ignored; a missing or empty code is opaque white.
    static Color GetColorByCode(const std::string& code);
    // Sorts the array in place and returns its middle item (the mean of the two middle ones,
    // rounded toward zero, for an even count). An empty array is an error.
    static int Median(std::vector<int>& array);
    // True for a boxed 64- or 32-bit integer, float or double; false otherwise and when empty.
    static bool IsNumber(const std::any& value);
    static Vector3 UpdateVector3(Vector3 v, float x, float y, float z);
    // There is no avatar service: always none.
    static std::optional<std::string> GetFBAvatarURL(const std::string& id);

    // ---- Time -----------------------------------------------------------------------------------
    // A date-time as written on a calendar, in 100 ns ticks, tied to no time zone.

    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using DateTime = std::chrono::local_time<Ticks>;

    // Whole seconds since 1970-01-01 00:00:00, rounded toward zero; no time-zone conversion.
    static int64_t ToUnixTimestamp(DateTime t);
    // 1970-01-01 00:00:00 plus the seconds; beyond the years 1 to 9999 is an error.
    static DateTime FromUnixTimestamp(int64_t seconds);
    // The local offset from UTC in hours, rounded to one decimal (halves away from zero).
    static double GetTimeZone();
    static DateTime UtcNow();
    // ToUnixTimestamp of the current UTC time, cut to 32 bits.
    static int CurrentUTCTimestamp();

    // ---- Device and folders ---------------------------------------------------------------------

    static std::string DeviceId();
    static std::string DeviceModel();
    // The writable data folder followed by "/njfu"; an error before the engine has set the folders up.
    static std::string FileUpdateLocation();

    // ---- XML files ------------------------------------------------------------------------------
    // The type needs a cereal `serialize` function (and a default constructor to read it back).

    // Replaces the file. File and archive errors pass to the caller once the file is closed.
    template <class T>
    static void SerializeToXML(const T& object, const std::string& filePath) {
        Log("Starting XML Serialization");
        {
            std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
            if (!file) throw std::runtime_error("cannot create the XML file " + filePath);
            cereal::XMLOutputArchive archive(file);
            archive(object);
        }
        Log("XML Serialization Complete - " + filePath);
    }

    // The default of T when the file does not exist; broken XML is an error naming the file.
    template <class T>
    static T DeSerializeFromFile(const std::string& filePath) {
        if (!std::filesystem::exists(filePath)) return T{};
        std::istringstream file(ReadTextFromResource(filePath));  // a regular file of bounded size
        return FromXml<T>(file, filePath);
    }

    // The default of T when the resource gives no text (a failed fetch).
    template <class T>
    static T DeSerializeFromResource(const std::string& resourceName) {
        const std::string text = ReadTextFromResource(resourceName);
        if (text.empty()) return T{};
        std::istringstream stream(text);
        return FromXml<T>(stream, resourceName);
    }

    // A copy of that name in the writable data folder wins over the resource. The name must be a
    // plain relative path: it may not climb out of the folder.
    template <class T>
    static T DeSerializeGameResourceObject(const std::string& resourceName) {
        const std::filesystem::path cached = InWritableDataFolder(resourceName);
        if (std::filesystem::exists(cached)) return DeSerializeFromFile<T>(cached.string());
        return DeSerializeFromResource<T>(resourceName);
    }

    // ---- JSON files with the default transform --------------------------------------------------

    // What the file reader and writer below apply when given no transform: ROT47Str.
    static TextTransform JSON_ENCODER_DECODER;

    // The file decoded with JSON_ENCODER_DECODER.
    static JsonDoc DeSerializeJsonDocFromFile(const std::string& filePath);
    // The document encoded with JSON_ENCODER_DECODER; false on any failure, which is logged.
    static bool SerializeJsonDocToFile(const std::string& filePath, const JsonDoc& jsonDoc);

    // ---- JSON documents (configuration loading) -------------------------------------------------

    // A plain path is read from disk whole (a missing file is an error naming it); an address
    // containing "://" is fetched, trimmed of white space, and gives the empty text when the fetch
    // fails.
    static std::string ReadTextFromResource(const std::string& filePath);
    // The object parsed from ReadTextFromResource; null when the text is empty or does not parse
    // (reported on the engine log) or is null. Another root (an array, a number) is an error.
    static JsonDoc DeSerializeJsonDocFromResource(const std::string& resourceName);
    // Null when the file is missing, empty or null; decodeMethod (when given) is applied to a
    // non-empty text first. Malformed JSON and a root other than an object are errors naming the
    // file.
    static JsonDoc DeSerializeJsonDocFromFile(const std::string& filePath, const TextTransform& decodeMethod);
    // resourceName + ".json" from the writable data folder when a readable copy is there, else
    // from the packaged assets folder. The name must be plain: it may not climb out of the folder.
    static JsonDoc DeSerializeJsonDocFromCacheOrResource(const std::string& resourceName);
    // Replaces the file with the document's text (encodeMethod applied when given). False on any
    // failure, which goes to the logging sink.
    static bool SerializeJsonDocToFile(const std::string& filePath, const JsonDoc& jsonDoc,
                                       const TextTransform& encodeMethod);
    // Null for the text "null"; malformed JSON and a root other than an object are errors.
    static JsonDoc DeSerializeJSON(const std::string& jsonStr);
    // The packaged "NickNames.json".
    static JsonDoc NickNamesJson();

    // ---- Network --------------------------------------------------------------------------------
    // Timed routines: run them on a component of your own. Requests go through the current
    // WebClient, which the frame loop polls once a frame. A callback may be empty.

    // Receives the finished request (read its code, error, headers and text), or null when none
    // was sent.
    using RequestCallback = std::function<void(const WebRequest*)>;
    // Receives the seconds waited.
    using PingCallback = std::function<void(float)>;
    // Sends a ping to the address and gives its "answered yet?" poll.
    using PingStarter = std::function<std::function<bool()>(const std::string&)>;

    // The setting that names the address the connectivity test pings, and its default.
    static constexpr const char* PING_ADDRESS_SETTING = "pingAddress";
    static constexpr const char* DEFAULT_PING_ADDRESS = "8.8.8.8";
    // Starts the pings of ExecutePingCommand: an ICMP echo unless replaced (tests do).
    static PingStarter StartPing;
    // The counter behind GetRequestNumber.
    static std::atomic<int> requestNumber;

    // Adds 1 to the counter and returns the new value: the first request is number 1.
    static int GetRequestNumber();
    // Skipped (callback with null) while the internet is unreachable.
    static Routine ExecuteGetCommand(std::string url, RequestCallback callback);
    // A POST of the JSON text, sent whatever the reachability flag says.
    static Routine ExecutePostCommand(std::string url, std::string data, RequestCallback callback);
    // The same with HTTP basic authentication; the password never reaches a log line.
    static Routine ExecutePostCommandWithBasicAuth(std::string url, std::string username,
                                                   std::string password, std::string data,
                                                   RequestCallback callback);
    // Calls back once with the waited time: the answer rounded up to the next 0.1 s poll step, or
    // at least timeOut when the ping did not answer in time.
    static Routine ExecutePingCommand(std::string address, float timeOut, PingCallback callback);
    // Endless: pings the address of the setting and keeps IsInternetReachable up to date, testing
    // again 20 s after an answer and 5 s after a time-out.
    static Routine TestInternetConnection();
    // The game does not test connectivity: does nothing.
    static void StartInternetReachabilityCheck();
    static bool IsInternetReachable();
    static void SetInternetReachable(bool reachable);

    // ---- Logging sink ---------------------------------------------------------------------------
    // The library's own log lines are composed and handed here, and discarded.

    static void Log(std::string_view message);
    static void Log(std::string_view message, const Object* context);
    static void LogError(std::string_view message);
    // A test hook that sees every line before it is discarded; pass an empty function to remove it.
    static void SetLogListener(std::function<void(std::string_view)> listener);

private:
    template <class List>
    static const List& Required(const List* list, const char* operation) {
        if (!list) throw std::invalid_argument(std::string("Util::") + operation + ": the list is missing");
        return *list;
    }

    template <class Iterator>
    static void ShuffleInPlace(Iterator first, size_t count) {
        Random random(ShuffleSeed());
        for (size_t n = count; n >= 2; --n) {
            const auto k = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
            std::swap(first[k], first[n - 1]);
        }
    }

    template <class Key>
    static int DefaultCompare(const Key& a, const Key& b) {
        if (a < b) return -1;
        if (b < a) return 1;
        return 0;
    }

    template <class Key>
    static std::string TextForm(const Key& key) {
        if constexpr (std::is_convertible_v<const Key&, std::string_view>) {
            return std::string(std::string_view(key));
        } else if constexpr (std::is_arithmetic_v<Key>) {
            char buffer[64];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, key).ptr;
            return std::string(buffer, end);
        } else {
            std::ostringstream text;
            text << key;
            return text.str();
        }
    }

    template <class T, class Stream>
    static T FromXml(Stream& stream, const std::string& source) {
        T value{};
        try {
            cereal::XMLInputArchive archive(stream);
            archive(value);
        } catch (const cereal::Exception& e) {
            throw std::runtime_error("cannot read XML from " + source + ": " + e.what());
        }
        return value;
    }

    static uint32_t ShuffleSeed();
    static std::filesystem::path WritableDataFolder();
    static std::filesystem::path InWritableDataFolder(const std::string& name);
    static std::unique_ptr<WebRequest> SendRequest(std::string url, std::string method, std::string body,
                                                   WebRequest::Headers headers);
    static Routine Exchange(std::unique_ptr<WebRequest> request, RequestCallback callback);

    static bool isInternetReachable;
};

}  // namespace varn
