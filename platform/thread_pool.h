#pragma once
// Qt's global thread pool, on which the platform draws and converts large
// pictures in parts and waits for every part. A part given to a thread that
// could not start never runs: that wait, and the platform's own wait for
// the pool at the program's end, would last without end.

namespace zel {

// Starts a few threads in the pool, kept for the life of the program, and
// caps the pool at them: a later drawing, short of memory, then needs no
// new thread. Once per process, after the platform's own threads (the
// main window's menu bar starts one), which a low process limit must leave
// room for; a thread that cannot start is not waited for.
void GardeFilsPlateforme();

// At the program's end, its windows and files closed: when a thread of the
// pool still has not finished a second later (one that never started),
// the process ends here with this code instead of waiting for it.
void TermineSansFilsPerdus(int code);

}  // namespace zel
