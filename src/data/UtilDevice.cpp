/*
 * Answers device queries and builds paths under the running engine's data folder, with both path
 * builders going through WritableDataFolder so that an unset folder throws instead of yielding a
 * relative path.
 */
#include "data/UtilDevice.h"

#include <algorithm>
#include <stdexcept>

#include "platform/content/DataFolders.h"
#include "platform/core/Device.h"
#include "platform/core/EngineContext.h"

namespace varn {

std::string UtilDevice::DeviceId() {
    return Device::UniqueIdentifier();
}

std::string UtilDevice::DeviceModel() {
    return Device::Model();
}

std::string UtilDevice::FileUpdateLocation() {
    return WritableDataFolder().string() + "/njfu";
}

std::filesystem::path UtilDevice::WritableDataFolder() {
    const std::filesystem::path& folder = EngineContext::Running().Folders().data;
    if (folder.empty()) throw std::logic_error("Util: the writable data folder has not been set up");
    return folder;
}

std::filesystem::path UtilDevice::InWritableDataFolder(const std::string& name) {
    const std::filesystem::path relative(name);
    // Any ".." part is refused, even in "a/../b", which would end up inside the folder; "a/b"
    // passes. A rooted name must be refused because joining it with / would replace the folder.
    const bool climbs = std::ranges::any_of(relative, [](const auto& part) { return part == ".."; });
    if (name.empty() || relative.has_root_path() || climbs)
        throw std::invalid_argument("Util: \"" + name +
                                    "\" is not a plain name inside the writable data folder");
    return WritableDataFolder() / relative;
}

}  // namespace varn
