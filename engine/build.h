#pragma once
// Which build this is.

namespace engine {

// True in a development build, false in a release build.
constexpr bool dev_build() { return CORVAN_DEV_BUILD != 0; }

}  // namespace engine
