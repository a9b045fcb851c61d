#pragma once
// One switch every animation reads: with reduced motion on, movement (slides, zooms, bursts)
// gives way to a fade of the same length, so nothing's timing changes.
namespace Larkspur::Motion {

bool Reduced();
void SetReduced(bool reduced);

}  // namespace Larkspur::Motion
