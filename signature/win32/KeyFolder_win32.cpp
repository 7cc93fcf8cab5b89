#include <windows.h>
#include <aclapi.h>
#include <knownfolders.h>
#include <sddl.h>
#include <shlobj.h>

#include "KeyFolders.h"
#include "Utf16.h"

std::string SystemKeyFolder() {
  // The known folder, not the environment's ProgramData: a user's
  // environment does not move the machine's trust.
  PWSTR path = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &path) != S_OK) {
    ::CoTaskMemFree(path);
    return {};
  }
  std::string folder = Narrow(path) + "\\VornFlash\\trusted-keys";
  ::CoTaskMemFree(path);
  return folder;
}

namespace {

// The rights that change a file or what a folder holds.
constexpr ACCESS_MASK kChanging = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD | DELETE |
                                  WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// The administrators, the system, the installer's service, and the user
// the program runs as (who could change the program itself).
bool Trusted(PSID sid, PSID self) {
  for (const WELL_KNOWN_SID_TYPE type : {WinBuiltinAdministratorsSid, WinLocalSystemSid})
    if (::IsWellKnownSid(sid, type)) return true;
  LPWSTR text = nullptr;
  bool installer = false;
  if (::ConvertSidToStringSidW(sid, &text)) {
    installer = std::wstring(text) == L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
    ::LocalFree(text);
  }
  return installer || (self != nullptr && ::EqualSid(sid, self));
}

// The user of the process's token; freed by the caller with LocalFree.
PSID OwnUser() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  PSID copy = nullptr;
  if (size > 0) {
    std::string buffer(size, '\0');
    if (::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
      const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
      const DWORD length = ::GetLengthSid(sid);
      copy = ::LocalAlloc(LPTR, length);
      if (copy != nullptr) ::CopySid(length, copy, sid);
    }
  }
  ::CloseHandle(token);
  return copy;
}

// Whether the security descriptor of `path` lets only the trusted change it.
bool OnlyTrustedMayChange(const std::string& path) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(Widen(path).c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &dacl, nullptr,
                              &descriptor) != ERROR_SUCCESS)
    return false;
  const PSID self = OwnUser();
  // An owner may always rewrite the permissions; no list at all lets anyone in.
  bool kept = owner != nullptr && Trusted(owner, self) && dacl != nullptr;
  for (DWORD i = 0; kept && i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!::GetAce(dacl, i, &entry)) {
      kept = false;
      break;
    }
    const auto* header = static_cast<ACE_HEADER*>(entry);
    // What applies only to the folder's future children is not this object's.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    if ((allowed->Mask & kChanging) != 0 && !Trusted(const_cast<DWORD*>(&allowed->SidStart), self)) kept = false;
  }
  ::LocalFree(self);
  ::LocalFree(descriptor);
  return kept;
}

}  // namespace

std::string WritableByOthers(const std::string& path, bool isFolder) {
  (void)isFolder;
  return OnlyTrustedMayChange(path) ? std::string() : path;
}
