// The files a preview reads and writes: those of its private folder, and the picture it puts in
// the user's place.
#pragma once

#include <string>

namespace preview {

// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::string &path);

// A new file of the private folder (never through a link planted there). false on failure.
bool writeFile(const std::string &path, const std::string &text);

// A path a helper named, resolved against the private folder work, and refused (the run fails)
// unless it is a file there: a name from a description never leads the preview to write or run
// elsewhere.
std::string inFolder(const std::string &work, const std::string &name);

// Why file cannot take a picture, or nothing: only a regular file is replaced.
std::string pictureTargetProblem(const std::string &file);

// Puts the picture made into file: through a new private name in file's folder (created
// exclusively, so never through a link), renamed over file only when whole, with file's
// permissions. The error, or nothing.
std::string installPicture(const std::string &made, const std::string &file);

} // namespace preview
