#pragma once

// `vornflash --bench ...`: the service bench's window instead of the
// wizard; answers the program's exit code.
int BenchMain(int argc, char** argv);
