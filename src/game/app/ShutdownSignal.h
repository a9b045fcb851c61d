#pragma once
// SIGINT and SIGTERM ask the run to end in order instead of killing it mid-frame.
namespace Larkspur::Tanglewire {

class ShutdownSignal {
public:
    static void Install();
    static bool Received();
};

}  // namespace Larkspur::Tanglewire
