// Kills by count: a forked child that dies by SIGKILL just before its Nth file operation
// (any call through the system-call table), so a test sees what a kill at exactly that
// moment leaves on the disk. Nothing of the child's clean-up runs, as under a real kill.
#pragma once

#include <functional>

// Runs body in a child process that is killed before its nth file operation; true when it
// was, false when body ended first. A child that ends any other way throws.
bool RunKilledBeforeCall(long n, const std::function<void()>& body);
