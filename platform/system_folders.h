// Folders the system knows about a program: where its executable is, and where the system
// keeps its faces when Qt does not find them by itself.
#pragma once

#include <string>

namespace valdoria {

// The absolute folder of the running executable, UTF-8 with "/" separators, or empty when the
// system cannot say.
std::string ExecutableFolder();

// The folder of the system's faces for Qt's offscreen platform, which reads its faces from
// one folder: Windows' Fonts folder ("C:\Windows\Fonts"); empty where the platform finds the
// faces itself (fontconfig on Linux).
std::string SystemFontFolder();

}  // namespace valdoria
