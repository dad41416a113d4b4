#pragma once

class QProcess;

// A desktop and everything it starts, as one process group that the test ends together: what
// outlives the test would keep writing into the temporary HOME as it is removed.
namespace ProcessGroup {

// Makes the process, once started, the leader of a new group.
void lead(QProcess &process);
// Asks the whole group to end, and kills what is left of it after ten seconds.
void end(QProcess &leader);

} // namespace ProcessGroup
