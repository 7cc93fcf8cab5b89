// Where the keys are looked for on this system, and which of them may be
// trusted: only what nobody but the administrator (or the program's own
// user) may change, read whole, never held up by a FIFO.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "KeyFolders.h"
#include "SignatureFixture.h"

namespace {

using namespace sigtest;
using F = TSignatureFault;

// The order counts: the system's folder is at index 0, the program's at index 1. Only the last
// part of the second path is compared, because the rest depends on where the running program sits.
TEST(KeyFolders, TheSystemsFolderThenBesideTheProgram) {
  const std::vector<std::string> folders = DefaultKeyFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], "/etc/vornflash/trusted-keys");
  EXPECT_EQ(std::filesystem::path(folders[1]).filename(), "trusted-keys");
}

// Serves as both user and group id: as the owner of files that are not the tester's, and as the
// identity a child process takes on.
constexpr uid_t kNobody = 65534;

// Builds key folders inside the fixture's own `dir` and checks `package` against one of them at a
// time. A case starts from `keptFolder`, which should pass, and spoils one thing, so the result
// can be put down to that one change.
class KeyPlaces : public Check {
 public:
  // A key folder as an administrator leaves it, holding the maker's key.
  fs::path keptFolder(const std::string& name) {
    const fs::path folder = dir / name;
    fs::create_directories(folder);
    // Set outright because the mode of a newly made folder depends on the process's umask. With
    // 0755 only the owner may write.
    fs::permissions(folder, fs::perms(0755));
    fs::copy_file(maker, folder / "maker.pub", fs::copy_options::overwrite_existing);
    fs::permissions(folder / "maker.pub", fs::perms(0644));
    return folder;
  }
  TSignatureCheck checkIn(const fs::path& folder, const std::string& bytes) {
    TTrust trust;
    // This folder is the only one named, so the result rests on the keys found here.
    trust.KeyFolders = std::vector<std::string>{folder.string()};
    // The check runs on its own thread so that one taking over ten seconds is recorded with its
    // folder's name. The lambda borrows `trust` and `bytes`, which stay alive because `get()`
    // returns before they go out of scope.
    auto run = std::async(std::launch::async, [&] { return CheckSignature(Bytes(bytes), package.string(), trust); });
    EXPECT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready) << folder;
    return run.get();
  }
};

TEST_F(KeyPlaces, OnlyKeysNobodyElseMayChangeAreTrusted) {
  // Outside the test's folder, as a place anyone may write to would be.
  const fs::path open = dir / "open";
  fs::create_directories(open);
  fs::permissions(open, fs::perms(0777));
  fs::copy_file(maker, open / "maker.pub");
  // The key file itself has a strict mode, so only the 0777 folder around it can disqualify it.
  fs::permissions(open / "maker.pub", fs::perms(0644));
  const fs::path kept = keptFolder("kept-elsewhere");
  const bool root = ::geteuid() == 0;
  // Each row makes its folder only when its turn comes, just before the check. `needsRoot` marks
  // the rows that give a file or folder to another user, which takes root.
  const struct {
    const char* name;
    std::function<fs::path(KeyPlaces&)> make;  // the folder to trust
    bool trusted;
    bool needsRoot;
  } cases[] = {
      {"as the administrator left it", [](KeyPlaces& t) { return t.keptFolder("kept"); }, true, false},
      {"the folder writable by all",
       [](KeyPlaces& t) {
         const fs::path f = t.keptFolder("all");
         fs::permissions(f, fs::perms(0777));
         return f;
       },
       false, false},
      {"the folder writable by its group",
       [](KeyPlaces& t) {
         const fs::path f = t.keptFolder("group");
         // 0775 adds only the group's write bit to 0755; others still may not write.
         fs::permissions(f, fs::perms(0775));
         return f;
       },
       false, false},
      {"the key writable by all",
       [](KeyPlaces& t) {
         const fs::path f = t.keptFolder("key0666");
         // The folder stays at 0755 here, so the file's mode alone has to decide.
         fs::permissions(f / "maker.pub", fs::perms(0666));
         return f;
       },
       false, false},
      {"the key writable by its group",
       [](KeyPlaces& t) {
         const fs::path f = t.keptFolder("key0664");
         fs::permissions(f / "maker.pub", fs::perms(0664));
         return f;
       },
       false, false},
      {"the key a link into a folder anyone may write to",
       [&open](KeyPlaces& t) {
         const fs::path f = t.keptFolder("link-out");
         fs::remove(f / "maker.pub");
         // The target is 0644, but whoever can write to its folder can replace it. The check
         // therefore has to judge where the link leads, not just the tidy folder holding the link.
         fs::create_symlink(open / "maker.pub", f / "maker.pub");
         return f;
       },
       false, false},
      {"the folder a link to one anyone may write to",
       [&open](KeyPlaces& t) {
         fs::create_directory_symlink(open, t.dir / "linked-open");
         return t.dir / "linked-open";
       },
       false, false},
      {"the folder a link to a kept one",
       [&kept](KeyPlaces& t) {
         // The counterpart of the row before: a link is no reason for refusal in itself, as long
         // as the place it leads to is kept.
         fs::create_directory_symlink(kept, t.dir / "linked-kept");
         return t.dir / "linked-kept";
       },
       true, false},
      {"the key a link into a kept folder",
       [&kept](KeyPlaces& t) {
         const fs::path f = t.dir / "link-kept";
         fs::create_directories(f);
         fs::permissions(f, fs::perms(0755));
         fs::create_symlink(kept / "maker.pub", f / "maker.pub");
         return f;
       },
       true, false},
      {"the key another user's",
       [](KeyPlaces& t) {
         const fs::path f = t.keptFolder("theirs");
         // The mode stays 0644, yet the owner may write and may change the mode at will, so
         // ownership has to be judged apart from the permission bits.
         EXPECT_EQ(::chown((f / "maker.pub").c_str(), kNobody, kNobody), 0);
         return f;
       },
       false, true},
      {"the folder another user's",
       [](KeyPlaces& t) {
         const fs::path f = t.keptFolder("their-folder");
         EXPECT_EQ(::chown(f.c_str(), kNobody, kNobody), 0);
         return f;
       },
       false, true},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && !root) continue;
    const fs::path folder = c.make(*this);
    const TSignatureCheck result = checkIn(folder, content);
    if (c.trusted) {
      EXPECT_EQ(result.State, TSignatureState::Verified) << c.name << ": " << SignatureRecord(result);
      EXPECT_TRUE(result.Ignored.empty()) << c.name << ": " << SignatureRecord(result);
      continue;
    }
    // Not trusted, named, and with no other key nothing passes.
    EXPECT_EQ(result.State, TSignatureState::Refused) << c.name;
    EXPECT_EQ(result.Fault, F::NoUsableKey) << c.name << ": " << SignatureRecord(result);
    // Each folder offers one key, so there is one entry whether the folder or the file was at
    // fault. The assertion also guards the indexing below.
    ASSERT_EQ(result.Ignored.size(), 1u) << c.name;
    EXPECT_EQ(result.Ignored[0].Fault, F::OthersMayWrite) << c.name;
    EXPECT_FALSE(result.Ignored[0].Detail.empty()) << c.name;
  }
}

TEST_F(KeyPlaces, AFolderThatCannotBeReadRefusesEveryPackage) {
  // The link points to itself, so resolving it fails even though the name exists. Together with
  // the plain file below, it covers a path that is present but cannot be listed as a folder.
  fs::create_directory_symlink(dir / "loop", dir / "loop");
  Write(dir / "a-file", "not a folder");
  for (const fs::path& folder : {dir / "loop", dir / "a-file"}) {
    const TSignatureCheck result = checkIn(folder, content);
    EXPECT_EQ(result.State, TSignatureState::Refused) << folder;
    EXPECT_EQ(result.Fault, F::KeyFolderUnreadable) << folder << ": " << SignatureRecord(result);
    EXPECT_EQ(result.KeyFile, folder.string());
  }
}

// The company's folder kept from ordinary users (its parent at 0700): an
// ordinary user's run must refuse, not take it for a folder not there.
TEST_F(KeyPlaces, AFolderHiddenFromTheUserRefusesEveryPackage) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the check as another user";
  const fs::path company = dir / "etc-vornflash";
  const fs::path folder = company / "trusted-keys";
  fs::create_directories(folder);
  fs::copy_file(maker, folder / "maker.pub");
  fs::permissions(company, fs::perms(0700));
  // The test's folder and the package are opened to the other user, so that the only thing out of
  // reach is the key folder behind the 0700 parent.
  fs::permissions(dir, fs::perms(0755));
  fs::permissions(package, fs::perms(0644));
  // Giving up root cannot be undone within a process, so a child does it and hands the fault back
  // as its exit status. The parent keeps its rights for the remaining tests and the cleanup.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: after `setuid` the process no longer has the right to change it. Exit
    // status 100 reports that the switch failed.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
    TTrust trust;
    trust.KeyFolders = std::vector<std::string>{folder.string()};
    const TSignatureCheck result = CheckSignature(Bytes("any other bytes"), package.string(), trust);
    ::_exit(static_cast<int>(result.Fault));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(F::KeyFolderUnreadable));
}

TEST_F(KeyPlaces, AFifoNeverHoldsTheCheck) {
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
  ASSERT_EQ(::mkfifo((dir / "fifo.minisig").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.minisig");
  for (const char* name : {"fifo.minisig", "folder.minisig"}) {
    const TSignatureCheck c = check(content, {maker}, (dir / name).string());
    EXPECT_EQ(c.Fault, F::NotAFile) << name << ": " << SignatureRecord(c);
  }
  const fs::path folder = keptFolder("with-fifo");
  // Mode 0600 gives nobody else access, so the entry must be passed over for its type. The maker's
  // key beside it still verifies the package, which shows that one bad entry does not spoil the
  // folder.
  ASSERT_EQ(::mkfifo((folder / "planted.pub").c_str(), 0600), 0);
  const TSignatureCheck result = checkIn(folder, content);
  EXPECT_EQ(result.State, TSignatureState::Verified) << SignatureRecord(result);
  ASSERT_EQ(result.Ignored.size(), 1u);
  EXPECT_EQ(result.Ignored[0].Fault, F::NotAFile);
}

}  // namespace
