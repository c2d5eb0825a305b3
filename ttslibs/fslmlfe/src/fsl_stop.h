#pragma once
// Thrown between two compositions when the channel asked the step to stop;
// caught where the chunk's analysis is dropped.

struct anFSLMLFEStop {};
