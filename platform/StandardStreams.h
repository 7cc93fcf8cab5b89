#pragma once

// Makes sure standard input, output and error lead somewhere (the null
// device where they were closed) before the program opens anything else.
// A program started with them closed would otherwise hand their numbers
// to the next file it opens, and its console text would go there: down the
// serial line, into the log. Call first thing in main.
void EnsureStandardStreams();
