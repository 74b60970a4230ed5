// Util's device queries and the writable data folder.
#pragma once

#include <filesystem>
#include <string>

namespace varn {

class UtilDevice {
public:
    static std::string DeviceId();
    static std::string DeviceModel();
    // The writable data folder followed by "/njfu"; an error before the engine has set the folders up.
    static std::string FileUpdateLocation();
    // The writable data folder; an error before the engine has set the folders up.
    static std::filesystem::path WritableDataFolder();
    // The plain relative name inside the writable data folder; a name that climbs out is an error.
    static std::filesystem::path InWritableDataFolder(const std::string& name);
};

}  // namespace varn
