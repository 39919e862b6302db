// The qmx program: start-up, the main key loop and the shut-down.
#pragma once

// Runs the whole program and ends the process; never returns.
[[noreturn]] void RunQmx();
// The key loop while the cursor stands on an entry; returns on the quit request.
void MainKeyLoop();
