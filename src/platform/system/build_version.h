// The build's version: the project's version and, after a space, the git commit it was
// built from when the build knew it ("0.12.0 1a2b3c4d5e6f", or "0.12.0").
#pragma once

namespace wp {

const char* build_version();

}  // namespace wp
