/*
 * Collects the static helpers that the rest of the game shares: text and number conversions, time,
 * folders, JSON documents, web requests and a log sink. JSON reading goes from a file or web
 * address to text, through an optional transform, to a parsed document whose root must be an
 * object. Web commands are coroutines that number and log a request, send it, wait until it is
 * done and hand it to a callback. The ping loop sets the reachability flag that GET commands
 * consult before sending. Log output goes to one replaceable listener and is dropped while there
 * is none.
 */
#include "data/Util.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <typeinfo>

#include "platform/content/DataFolders.h"
#include "platform/content/JsonFile.h"
#include "platform/content/Settings.h"
#include "platform/core/Device.h"
#include "platform/core/Digest.h"
#include "platform/core/Log.h"
#include "platform/net/Ping.h"
#include "platform/net/UrlFetch.h"
#include "platform/net/WebClient.h"

namespace varn {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

// local_days carries no time zone, so arithmetic from this point is plain calendar counting; a
// result is UTC only if the time passed in was.
Util::DateTime UnixEpoch() {
    return Util::DateTime(std::chrono::local_days(std::chrono::year(1970) / 1 / 1));
}

bool IsUtf8Continuation(unsigned char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx. In the two bytes C3 A9 of one accented
    // letter, A9 masked with C0 gives 80, so only C3 counts as the start of a character.
    return (c & 0xC0) == 0x80;
}

// Needs at + 2 to lie within the text, which the caller's length check provides. Comparing end as
// well as error rejects a pair such as "1G", where from_chars stops after one good digit without
// an error.
unsigned HexByte(const std::string& code, size_t at) {
    unsigned value = 0;
    const char* first = code.data() + at;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    if (error != std::errc() || end != first + 2)
        throw std::invalid_argument("Util::GetColorByCode: \"" + code +
                                    "\" is not a hexadecimal colour code");
    return value;
}

std::function<void(std::string_view)>& LogListener() {
    // A function-local static is created at its first use, so code that logs during static
    // initialisation finds it ready.
    static std::function<void(std::string_view)> listener;
    return listener;
}

std::function<bool()> StartIcmpPing(const std::string& address) {
    // std::function needs a copyable callable, so the ping is shared; it lives until the last copy
    // of the returned function is gone.
    auto ping = std::make_shared<Ping>(address);
    return [ping] { return ping->IsDone(); };
}

// The shortest text that reads back as the same float: 5.0999975, 0.4.
std::string ShortestText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// What the connectivity test learns from each ping and keeps between tests.
struct ConnectionTest {
    float maxTime = 5;
    // The ping callback replaces this value before each wait: 20 after a reachable result, 5
    // otherwise.
    float secondsToWait = 10;
};

}  // namespace

// ---- Collections --------------------------------------------------------------------------------

bool Util::Contains(const std::vector<std::string>* array, std::string_view value) {
    // A null array counts as one that contains nothing.
    return array && std::ranges::find(*array, value) != array->end();
}

uint32_t Util::ShuffleSeed() {
    // Local time differs from UTC by whole minutes, so its milliseconds are the clock's.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Only the part below a second is kept, so the seed runs from 0 to 999.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() %
                                 1000);
}

// ---- Text and numbers ---------------------------------------------------------------------------

std::string Util::ROT47Str(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        const auto code = static_cast<unsigned char>(c);
        // Rotates the 94 printable characters from 33 to 126 by 47, half of their number, so
        // applying it twice restores the text: '!' (33) becomes 80, 'P', and 80 becomes 33 again.
        // Spaces, control characters and non-ASCII bytes stay as they are.
        if (code >= 33 && code <= 126) c = static_cast<char>((code + 14) % 94 + 33);
    }
    return result;
}

// Each character outside ASCII becomes a single '?', because its lead byte writes the mark and its
// continuation bytes write nothing.
std::string Util::ToAscii(std::string_view text) {
    std::string ascii;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80)
            ascii += c;
        else if (!IsUtf8Continuation(code))
            ascii += '?';
    }
    return ascii;
}

std::string Util::SHA1Encode(const std::string& text) {
    // The digest is taken of the ToAscii form; hashing the UTF-8 bytes instead would change the
    // result for text with non-ASCII characters.
    return Digest::Sha1Hex(ToAscii(text));
}

std::string Util::Base64Encode(std::string_view bytes) {
    return Digest::Base64(bytes);
}

std::string Util::ToTitleCase(const std::string& word) {
    // Counts characters, not bytes. Words of one character or none take the transform branch,
    // which also keeps result[0] from being touched on an empty word.
    const auto characters = std::ranges::count_if(word, [](char c) { return !IsUtf8Continuation(c); });
    std::string result = word;
    const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    if (characters < 2)
        std::ranges::transform(result, result.begin(), upper);
    else
        result[0] = upper(result[0]);
    return result;
}

Color Util::GetColorByCode(const std::string& code) {
    if (code.empty()) return Color::White();
    if (code.size() < 6)
        throw std::out_of_range("Util::GetColorByCode: \"" + code +
                                "\" is shorter than six hexadecimal digits");
    // Reads three pairs of digits and ignores what follows them, so alpha is always 1. "FF8000"
    // gives 1, 128 / 255 (about 0.502) and 0. A leading '#' makes the first pair invalid and
    // throws.
    return Color{HexByte(code, 0) / 255.0f, HexByte(code, 2) / 255.0f, HexByte(code, 4) / 255.0f, 1.0f};
}

int Util::Median(std::vector<int>& array) {
    if (array.empty()) throw std::out_of_range("Util::Median: the array is empty");
    // Sorts the caller's own vector, which stays sorted afterwards. For an even count the mean of
    // the middle two is cut towards zero: 7, 1, 4, 2 gives (2 + 4) / 2 = 3, and 1, 4 gives 2.
    std::ranges::sort(array);
    const size_t n = array.size();
    if (n % 2 == 1) return array[n / 2];
    // Summed in 64 bits, so two large items cannot overflow into a wrong sign.
    const int64_t sum = int64_t{array[n / 2 - 1]} + int64_t{array[n / 2]};
    return static_cast<int>(sum / 2);
}

bool Util::IsNumber(const std::any& value) {
    const std::type_info& type = value.type();
    // typeid matches exact types only, so unsigned, short and bool values are not numbers here.
    // int64_t and long long are both listed because on some platforms they are distinct types.
    return type == typeid(int64_t) || type == typeid(long long) || type == typeid(int32_t) ||
           type == typeid(float) || type == typeid(double);
}

Vector3 Util::UpdateVector3(Vector3, float x, float y, float z) {
    return Vector3(x, y, z);
}

std::optional<std::string> Util::GetFBAvatarURL(const std::string&) {
    return std::nullopt;
}

// ---- Time ---------------------------------------------------------------------------------------

int64_t Util::ToUnixTimestamp(DateTime t) {
    // Integer division cuts towards zero, so half a second before the epoch gives 0, not -1.
    return (t - UnixEpoch()).count() / kTicksPerSecond;
}

Util::DateTime Util::FromUnixTimestamp(int64_t seconds) {
    // The calendar's range: 0001-01-01 00:00:00 to 9999-12-31 23:59:59.
    constexpr int64_t kFirst = -62'135'596'800;
    constexpr int64_t kLast = 253'402'300'799;
    // Checked before the addition, which converts seconds to ticks by multiplying by ten million.
    // The upper limit comes to about 2.5e18, which still fits in 64 bits; an unchecked argument
    // could overflow.
    if (seconds < kFirst || seconds > kLast)
        throw std::out_of_range("Util::FromUnixTimestamp: " + std::to_string(seconds) +
                                " s is beyond the calendar");
    return UnixEpoch() + std::chrono::seconds(seconds);
}

double Util::GetTimeZone() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double hours = static_cast<double>(local.tm_gmtoff) / 3600.0;
    // Rounds to one decimal: an offset of 19800 s gives 5.5, and one of 20700 s (5.75 hours) gives
    // 5.8.
    return std::round(hours * 10.0) / 10.0;
}

Util::DateTime Util::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpoch() + std::chrono::duration_cast<Ticks>(sinceEpoch);
}

int Util::CurrentUTCTimestamp() {
    return static_cast<int32_t>(static_cast<uint32_t>(ToUnixTimestamp(UtcNow())));
}

// ---- Device and folders -------------------------------------------------------------------------

std::string Util::DeviceId() {
    return Device::UniqueIdentifier();
}

std::string Util::DeviceModel() {
    return Device::Model();
}

std::string Util::FileUpdateLocation() {
    return WritableDataFolder().string() + "/njfu";
}

std::filesystem::path Util::WritableDataFolder() {
    const std::filesystem::path& folder = DataFolders::Main().data;
    if (folder.empty()) throw std::logic_error("Util: the writable data folder has not been set up");
    return folder;
}

std::filesystem::path Util::InWritableDataFolder(const std::string& name) {
    const std::filesystem::path relative(name);
    // Compares whole path parts, so "a/../b" is refused while "a..b" and a subfolder such as "a/b"
    // pass.
    const bool climbs = std::ranges::any_of(relative, [](const auto& part) { return part == ".."; });
    if (name.empty() || relative.has_root_path() || climbs)
        throw std::invalid_argument("Util: \"" + name +
                                    "\" is not a plain name inside the writable data folder");
    return WritableDataFolder() / relative;
}

// ---- JSON files with the default transform ------------------------------------------------------

TextTransform Util::JSON_ENCODER_DECODER = &Util::ROT47Str;

// Reading and writing share one transform, which works only because ROT47 undoes itself. A
// replacement for JSON_ENCODER_DECODER must be its own inverse too, or saved files will not read
// back.
JsonDoc Util::DeSerializeJsonDocFromFile(const std::string& filePath) {
    return DeSerializeJsonDocFromFile(filePath, JSON_ENCODER_DECODER);
}

bool Util::SerializeJsonDocToFile(const std::string& filePath, const JsonDoc& jsonDoc) {
    return SerializeJsonDocToFile(filePath, jsonDoc, JSON_ENCODER_DECODER);
}

// ---- JSON documents (configuration loading) -----------------------------------------------------

namespace {

std::string TrimmedText(const std::string& text) {
    constexpr const char* kWhite = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kWhite);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// A parsed root becomes a document; null stays none; any other root is an error naming where.
JsonDoc AsDocument(nlohmann::json value, const std::string& where) {
    // A JSON null root gives a null document, so callers must test the result even when parsing
    // succeeded.
    if (value.is_null()) return nullptr;
    if (!value.is_object()) {
        throw std::invalid_argument(where + ": the root is a JSON " + value.type_name() + ", not an object");
    }
    return std::make_shared<nlohmann::json>(std::move(value));
}

// A resource name that stays inside the folder it is joined to.
void RequirePlainName(const std::string& name) {
    const std::filesystem::path relative(name);
    const bool climbs = std::ranges::any_of(relative, [](const auto& part) { return part == ".."; });
    if (name.empty() || relative.has_root_path() || climbs) {
        throw std::invalid_argument("\"" + name + "\" is not a plain resource name");
    }
}

}  // namespace

std::string Util::ReadTextFromResource(const std::string& filePath) {
    // Text containing "://" is fetched as a web address, and a failed fetch yields empty text. A
    // file that cannot be read throws instead, and its text is not trimmed.
    if (filePath.find("://") != std::string::npos) {
        return TrimmedText(UrlFetch::Text(filePath).value_or(std::string()));
    }
    std::string error;
    std::optional<std::string> text = varn::JsonFile::ReadText(filePath, error);
    if (!text) throw std::runtime_error(error);
    return std::move(*text);
}

JsonDoc Util::DeSerializeJsonDocFromResource(const std::string& resourceName) {
    const std::string text = ReadTextFromResource(resourceName);
    if (text.empty()) {
        // Qualified because inside Util the plain name Log means the member function.
        varn::Log::Error(resourceName + ": no document (the text is empty or could not be fetched)");
        return nullptr;
    }
    std::string error;
    std::optional<nlohmann::json> value = varn::JsonFile::Parse(text, resourceName, error);
    if (!value) {
        varn::Log::Error(error);
        return nullptr;
    }
    // Empty text and parse errors are logged and give null, but a root that is neither an object
    // nor null throws from here, as does an unreadable file from the read above.
    return AsDocument(std::move(*value), resourceName);
}

JsonDoc Util::DeSerializeJsonDocFromFile(const std::string& filePath, const TextTransform& decodeMethod) {
    // A file that does not exist, or whose text is empty before or after decoding, gives null;
    // malformed JSON throws. Callers can therefore tell "nothing saved" from "damaged".
    if (!std::filesystem::exists(filePath)) return nullptr;
    std::string text = ReadTextFromResource(filePath);
    if (decodeMethod && !text.empty()) text = decodeMethod(text);
    if (text.empty()) return nullptr;
    return AsDocument(varn::JsonFile::ParseOrThrow(text, filePath), filePath);
}

JsonDoc Util::DeSerializeJsonDocFromCacheOrResource(const std::string& resourceName) {
    RequirePlainName(resourceName);
    const DataFolders& folders = DataFolders::Main();
    // Tested first because WritableDataFolder throws while no folder is set; this way the packaged
    // copy can still be loaded.
    if (!folders.data.empty()) {
        const std::filesystem::path path = InWritableDataFolder(resourceName + ".json");
        if (std::filesystem::exists(path)) {
            Log("[DE-SERIALIZE] OPENING FILE :" + path.string());
            // The cached copy is read as plain JSON, with no transform. An empty one falls through
            // to the packaged resource, but a malformed one throws and does not.
            if (JsonDoc doc = DeSerializeJsonDocFromFile(path.string(), nullptr)) return doc;
        }
    }
    Log("[DE-SERIALIZE] OPENING RESOURCE :" + resourceName);
    return DeSerializeJsonDocFromResource(folders.Packaged().string() + "/" + resourceName + ".json");
}

bool Util::SerializeJsonDocToFile(const std::string& filePath, const JsonDoc& jsonDoc,
                                  const TextTransform& encodeMethod) {
    if (!jsonDoc) return false;
    try {
        // dump throws on strings that are not valid UTF-8. The handler below turns that, like the
        // file errors, into a log line and a false result.
        std::string text = jsonDoc->dump();
        if (text.empty()) return false;
        if (encodeMethod) text = encodeMethod(text);
        if (text.empty()) return false;
        std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot open " + filePath + " for writing");
        file << text;
        // Closing flushes the buffered rest of the text, so a write error such as a full disk may
        // show only now; the stream is tested again afterwards for that reason.
        file.close();
        if (!file) throw std::runtime_error("cannot write " + filePath);
        return true;
    } catch (const std::exception& e) {
        Log(std::string("[Util] Error in persisting file: ") + e.what());
        return false;
    }
}

JsonDoc Util::DeSerializeJSON(const std::string& jsonStr) {
    return AsDocument(varn::JsonFile::ParseOrThrow(jsonStr, "the JSON text"), "the JSON text");
}

JsonDoc Util::NickNamesJson() {
    return DeSerializeJsonDocFromResource(DataFolders::Main().Packaged().string() + "/NickNames.json");
}

// ---- Network ------------------------------------------------------------------------------------

Util::PingStarter Util::StartPing = &StartIcmpPing;
std::atomic<int> Util::requestNumber{0};
// Starts as true so that GET commands issued before the first ping result are sent.
bool Util::isInternetReachable = true;

int Util::GetRequestNumber() {
    // fetch_add returns the value before the addition, so the first request is number 1, and
    // concurrent callers get different numbers.
    return requestNumber.fetch_add(1) + 1;
}

bool Util::IsInternetReachable() {
    return isInternetReachable;
}

void Util::SetInternetReachable(bool reachable) {
    isInternetReachable = reachable;
}

void Util::StartInternetReachabilityCheck() {}

std::unique_ptr<WebRequest> Util::SendRequest(std::string url, std::string method, std::string body,
                                              WebRequest::Headers headers) {
    auto request =
        std::make_unique<WebRequest>(std::move(url), std::move(method), std::move(body), std::move(headers));
    if (WebClient* client = WebClient::Current())
        client->Send(*request);
    else
        request->Fail("no web client is running");
    return request;
}

// Waits for the request, hands it to the callback, then releases it; stopping the routine while it
// waits releases it as well.
Routine Util::Exchange(std::unique_ptr<WebRequest> request, RequestCallback callback) {
    // The wait condition and the callback use this plain pointer while the frame owns the request.
    // A callback must copy whatever it needs later.
    const WebRequest* inFlight = request.get();
    UntilWait responded = Until([inFlight] { return inFlight->done; });
    co_await std::move(responded);
    if (callback) callback(inFlight);
}

Routine Util::ExecuteGetCommand(std::string url, RequestCallback callback) {
    const int n = GetRequestNumber();
    Log("[HTTP GET] Request " + std::to_string(n) + " " + url);
    if (!IsInternetReachable()) {
        // Offline, nothing is sent and the callback receives null, so GET callbacks must handle a
        // null request. The number drawn above is used up all the same.
        if (callback) callback(nullptr);
        co_return;
    }
    Routine exchange = Exchange(SendRequest(url, "GET", {}, {}), std::move(callback));
    co_await std::move(exchange);
}

Routine Util::ExecutePostCommand(std::string url, std::string data, RequestCallback callback) {
    WebRequest::Headers headers{{"Content-Type", "application/json"}};
    const int n = GetRequestNumber();
    Log("[HTTP POST] Request " + std::to_string(n) + " " + url + " " + data);
    Routine exchange = Exchange(SendRequest(url, "POST", data, std::move(headers)), std::move(callback));
    co_await std::move(exchange);
}

Routine Util::ExecutePostCommandWithBasicAuth(std::string url, std::string username, std::string password,
                                              std::string data, RequestCallback callback) {
    WebRequest::Headers headers{
        {"Content-Type", "application/json"},
        {"Authorization", "Basic " + Base64Encode(ToAscii(username + ":" + password))}};
    const int n = GetRequestNumber();
    Log("[HTTP POST] Request " + std::to_string(n) + " " + url + " " + username + " " + data);
    Routine exchange = Exchange(SendRequest(url, "POST", data, std::move(headers)), std::move(callback));
    co_await std::move(exchange);
}

Routine Util::ExecutePingCommand(std::string address, float timeOut, PingCallback callback) {
    const std::function<bool()> answered = StartPing(address);
    const float timeDiff = 0.1f;
    float time = 0;
    while (!answered()) {
        co_await Seconds(timeDiff);
        time += timeDiff;
        // Time grows in steps of 0.1, so the result is approximate, and it is 0 if the answer was
        // there at the first look. On a timeout the value passed on is at least timeOut. For 5
        // seconds the float sum is still just short of 5 after 50 steps, so the loop ends at the
        // 51st with about 5.1.
        if (time >= timeOut) break;
    }
    if (callback) callback(time);
}

Routine Util::TestInternetConnection() {
    const std::string address = Settings::Main().GetString(PING_ADDRESS_SETTING, DEFAULT_PING_ADDRESS);
    // Shared because the callback is copied into each ping routine, while the loop below must see
    // the wait time that it sets.
    const auto test = std::make_shared<ConnectionTest>();
    const PingCallback onPing = [test](float t) {
        Log("RECEIVED PING - " + ShortestText(t));
        // maxTime is also the ping's time limit, so a timed-out ping, which reports at least that
        // much, reads as unreachable.
        SetInternetReachable(t < test->maxTime);
        test->secondsToWait = IsInternetReachable() ? 20.0f : 5.0f;
    };
    for (;;) {
        // Built before the await: g++ 12 mishandles temporaries inside a co_await expression.
        Routine ping = ExecutePingCommand(address, test->maxTime, onPing);
        co_await std::move(ping);
        co_await Seconds(test->secondsToWait);
    }
}

// ---- Logging sink -------------------------------------------------------------------------------

void Util::Log(std::string_view message) {
    // Messages are dropped, not queued, while no listener is set.
    if (LogListener()) LogListener()(message);
}

void Util::Log(std::string_view message, const Object*) {
    Log(message);
}

void Util::LogError(std::string_view message) {
    Log(message);
}

void Util::SetLogListener(std::function<void(std::string_view)> listener) {
    LogListener() = std::move(listener);
}

}  // namespace varn
