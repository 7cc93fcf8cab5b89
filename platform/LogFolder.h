#pragma once

#include <string>

// Where the window saves its diagnostic log: beside the program where files
// can be made there (the technicians' zip, a build folder), but never in the
// folder the program was installed into, whose files belong to the package
// manager; otherwise the user's own folder for such files, made when
// missing. Empty, with `error` saying why, when neither can be had.
std::string LogFolder(std::string& error);

// The same choice for a program in `programDir` whose installed copy lives
// in `installDir`.
std::string ChooseLogFolder(const std::string& programDir, const std::string& installDir, std::string& error);

// `folder` joined with `name` by the system's separator.
std::string PathInFolder(const std::string& folder, const std::string& name);

// Per system.
// True when a file can be made in `folder` (a probe is made and removed):
// the permission bits alone do not tell it for the administrator, a
// read-only mount or a folder's access list.
bool CanMakeFilesIn(const std::string& folder);
// The user's own folder for the program's state ($XDG_STATE_HOME/vornflash,
// by default ~/.local/state/vornflash; %LOCALAPPDATA%\VornFlash on Windows);
// empty when the system names none.
std::string UserStateFolder();
// Makes `folder` and its missing parents, private to the user where the
// system has such a thing.
bool MakeFolder(const std::string& folder, std::string& error);
