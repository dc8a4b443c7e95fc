#pragma once

// A small NTv2 grid file's bytes, for the tests that read a grid the user names: a parent of
// 4 x 3 nodes at 1 degree (50-52 N, 7-10 E) and a child of 3 x 3 at half a degree inside it
// (50.5-51.5 N, 8-9 E), with shifts of a few seconds that differ from node to node and between
// them (so from BeTA2007's), in either byte order.

#include <string>

namespace vermatik {

std::string SmallNtv2Grid(bool bigEndian);

}  // namespace vermatik
