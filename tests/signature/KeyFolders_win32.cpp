/*
 * Checks where keys are looked for on Windows, and that a key stops counting once Everyone is
 * granted write access to it or to its folder. The permission test verifies a package, changes one
 * access list through `LetEveryoneChange`, and verifies the same package again. The order matters,
 * since the first result shows that the key was usable until then.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include <cstdlib>
#include <filesystem>

#include "KeyFolders.h"
#include "SignatureFixture.h"

TEST(KeyFolders, TheSystemsFolderThenBesideTheProgram) {
  const std::vector<std::string> folders = DefaultKeyFolders();
  ASSERT_EQ(folders.size(), 2u);
  // The machine's ProgramData, which the environment names too unless a user moved it.
  const char* programData = std::getenv("ProgramData");
  // Must end the test here, as building a `std::string` from a null pointer is undefined.
  ASSERT_NE(programData, nullptr);
  EXPECT_EQ(folders[0], std::string(programData) + "\\VornFlash\\trusted-keys");
  EXPECT_EQ(std::filesystem::path(folders[1]).filename(), "trusted-keys");
}

// A folder or key file whose permissions let anybody change it is passed
// over, as ProgramData's defaults would let any local user plant a key.
namespace {

using namespace sigtest;

// Adds an entry that lets Everyone change `path`.
bool LetEveryoneChange(const fs::path& path) {
  // `old` points into `descriptor` and is not freed by itself; `changed` is an allocation of its
  // own.
  PACL old = nullptr, changed = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old, nullptr,
                              &descriptor) != ERROR_SUCCESS)
    return false;
  BYTE sid[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof sid;
  ::CreateWellKnownSid(WinWorldSid, nullptr, sid, &size);
  EXPLICIT_ACCESSW access{};
  // `FILE_ADD_FILE` is the same bit as `FILE_WRITE_DATA`, so one mask suits both a folder and a
  // file.
  access.grfAccessPermissions = FILE_GENERIC_WRITE | FILE_ADD_FILE;
  access.grfAccessMode = GRANT_ACCESS;
  // Nothing passes down to the key file, so opening the folder tests the folder's permissions
  // alone.
  access.grfInheritance = NO_INHERITANCE;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid);
  // The old list is merged in, so the existing entries stay and the new one is added.
  bool ok = ::SetEntriesInAclW(1, &access, old, &changed) == ERROR_SUCCESS &&
            ::SetNamedSecurityInfoW(const_cast<LPWSTR>(path.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, changed, nullptr) == ERROR_SUCCESS;
  ::LocalFree(changed);
  ::LocalFree(descriptor);
  return ok;
}

TEST_F(Check, OnlyKeysNobodyElseMayChangeAreTrusted) {
  // The first round opens the key file, the second its folder, each in a fresh directory.
  for (const bool folderOpen : {false, true}) {
    const fs::path keys = dir / (folderOpen ? "open-folder" : "open-key");
    fs::create_directories(keys);
    fs::copy_file(maker, keys / "maker.pub");
    TTrust trust;
    trust.KeyFolders = std::vector<std::string>{keys.string()};
    const TSignatureCheck kept = CheckSignature(Bytes(content), package.string(), trust);
    EXPECT_EQ(kept.State, TSignatureState::Verified) << SignatureRecord(kept);
    ASSERT_TRUE(LetEveryoneChange(folderOpen ? keys : keys / "maker.pub"));
    const TSignatureCheck open = CheckSignature(Bytes(content), package.string(), trust);
    EXPECT_EQ(open.Fault, TSignatureFault::NoUsableKey) << folderOpen << ": " << SignatureRecord(open);
    ASSERT_EQ(open.Ignored.size(), 1u);
    EXPECT_EQ(open.Ignored[0].Fault, TSignatureFault::OthersMayWrite);
  }
}

}  // namespace
