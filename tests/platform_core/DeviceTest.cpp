/*
 * Checks the identifier kept for each install and the refusal of addresses that are not web ones.
 * The identifier test works in a scratch folder under the system's temp directory. Each call to
 * SetIdentifierFolder plays the start of a new run, so the identifier read next shows what the
 * folder preserved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Device.h"

using namespace varn;

namespace {

TEST(Device, IdentifierIsRandomKeptInTheDataFolderAndRemadeWhenDamaged) {
    const auto folder = std::filesystem::temp_directory_path() / "varn-device-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    Device::SetIdentifierFolder(folder);
    const std::string first = Device::UniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    Device::SetIdentifierFolder(folder);  // a later run of the same install
    EXPECT_EQ(Device::UniqueIdentifier(), first);

    // The stream is a temporary, so the text is flushed and the file closed before the folder is
    // set again.
    std::ofstream(folder / "device-id") << "not an id";
    Device::SetIdentifierFolder(folder);
    const std::string remade = Device::UniqueIdentifier();
    EXPECT_EQ(remade.size(), 32u);
    EXPECT_NE(remade, first);

    const auto other = folder / "other-install";
    std::filesystem::create_directories(other);
    Device::SetIdentifierFolder(other);
    EXPECT_NE(Device::UniqueIdentifier(), remade) << "another install, another id";
    std::filesystem::remove_all(folder);
}

TEST(Device, OpensOnlyWebAddresses) {
    EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Device::OpenURL("javascript:alert(1)"));
    EXPECT_FALSE(Device::OpenURL(""));
}

}  // namespace
