// `skalnix-host demo`: a first export with nothing set up. Makes a scratch directory holding the
// sample kasa.exp and the DibalCom stand-in, writes a configuration for them, exports there and
// leaves the directory for the reader to look at.
#pragma once

#include <string>

#include "cli.h"

namespace host {

// The installed (or built) files the demo needs; empty paths when one is not found.
struct DemoFiles {
    std::string sampleGoods;  // kasa.exp
    std::string standIn;      // dibalcom.exe
};
DemoFiles FindDemoFiles();

// Writes the scratch directory's configuration: `dir` holds exchange/ and dibalcom/.
std::string DemoConfig(const std::string& dir);

int RunDemo(const Options& options);

}  // namespace host
