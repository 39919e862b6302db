// The qmx program: start-up, the main key loop and the shut-down.
#pragma once

// Runs the whole program and ends the process; never returns.
[[noreturn]] void RunQmx();
