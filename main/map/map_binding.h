#pragma once
// Installs the map family's seams on a root node (before its start-up): the camera's frame
// steps, the pointer part of the input and the waypoint tick.

class RootCore;

void bind_root_map(RootCore& root);
