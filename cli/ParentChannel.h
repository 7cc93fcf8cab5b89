#pragma once

// A run that a several-ports run started for one port listens to its
// parent (ChildProcess.h): a break or a hang-up passed on acts as Ctrl-C or
// a hang-up here, and the channel's end, the parent gone (killed, crashed,
// its console closed), acts as a hang-up: a module being written is
// finished, its log and report saved, and no further module is started.
void ListenToParent();
