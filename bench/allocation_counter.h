// Counts every heap allocation the process makes, on any thread, by standing in for the C
// library's allocation functions. Linked into the frame benchmark only.
#pragma once

long allocationsSoFar();
