// Every test program draws with the full-walk check on: a picture kept from marks and field
// checks must equal a fresh drawer's, or the test that drew it fails.
#include <gtest/gtest.h>

#include <string>

#include "host/render/SceneDrawer.h"

namespace {

const bool installed = [] {
    host::SceneDrawer::SetFullWalkCheck([](const std::string& difference) { ADD_FAILURE() << difference; });
    return true;
}();

}  // namespace
