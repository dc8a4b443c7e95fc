#pragma once

// Whether the current position can be worked on by the extended dialog's commands.

namespace vermatik {

struct CoordinateState;

// A conversion has completed since start-up.
bool HasValidData(const CoordinateState& state);

// As HasValidData, and the position is a place on the earth (finite, no latitude beyond a
// pole): the hand-off and the location file write it into the astronomy program's files,
// whose fixed columns anything else would break.
bool HasValidPosition(const CoordinateState& state);

}  // namespace vermatik
