// The loading block of a session: what a data directory holds, and its lock.
#pragma once

#include "records/file_identity.h"
#include "register/key_state.h"

#include <string>

// Makes the settings' data directory the session's: its lock held (the one held before
// released, or kept when it is the same directory), SessionDataPath fixed, what a crash left
// unfinished there completed, and the program-wide state a session starts from loaded and
// drawn. A directory another qmx holds ends the program, touching nothing.
void LoadSession();

// Moves the session to the settings' data directory, with the register window and one
// screen over it open (the setup screen, which closes with it): the old directory gets
// its account back first, and the new one is loaded as at start-up, creation questions
// included, ending on the new-entry prompt there. Declining a new entry file there ends
// the program.
void MoveSession();

// Counts the sessions LoadSession started, so that a part of the program that keeps state
// for a session (the report range) can tell that a new one began.
extern int SessionCount;

// Ends the program, touching nothing, when another qmx has this data directory.
[[noreturn]] void RefuseSharedRegister();

// Checks that dir can be the next session's data directory (it exists, is a directory,
// and no other qmx holds it) and locks it for the next LoadSession; the directory the
// session holds stays locked until then, and keeps its lock when dir names it too.
// Anything but Usable takes no lock and leaves the held one as it was; each call gives
// up what an earlier one reserved for another directory.
DirectoryState ReserveDataDirectory(const std::string& dir);
// The data directory of the running session as the settings named it when LoadSession
// ran; typing on the setup screen does not move it.
const std::string& SessionDataPath();

// Test hook: lets go of the data directory's locks. The program never calls it, its end
// lets go; a test program running many sessions in one process does.
void ReleaseDataDirectory();
