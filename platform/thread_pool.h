#pragma once
// Qt's global thread pool, on which the platform draws and converts large
// pictures in parts and waits for every part.

namespace zel {

// A thread the pool cannot start when memory is short leaves that wait
// without end: its threads are started here, while memory is there, and
// kept for the life of the program.
void GardeFilsPlateforme();

}  // namespace zel
