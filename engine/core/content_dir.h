// Where the game's content (scenes, templates, records, figures, animation graphs, sounds) is
// read from at run time.
//
// Nothing is baked into the program: the folder is the `--content-dir` option when the game is
// started with one, else $SEVENSTEP_CONTENT_DIR when that is set (ctest sets it, so tests run
// from any build folder), else the first of these that is a content folder (one holding every
// folder in kContentFolders):
//   1. <program folder>/content                the content copied next to the program;
//   2. <program folder>/../content             a build folder inside the source tree
//                                              (build/, build-test/, build-release/);
//   3. <program folder>/../share/sevenstep/content   an installed game (<prefix>/bin/sevenstep).
// The program folder is read from /proc/self/exe; where that cannot be read, ./content is tried.
#pragma once

#include <string>
#include <vector>

namespace seven {

/// The environment variable that names the content folder.
inline constexpr const char* kContentDirVariable = "SEVENSTEP_CONTENT_DIR";

/// The folders a content folder holds; a folder missing one of them is not taken for content.
inline constexpr const char* kContentFolders[] = {"scenes", "templates", "records"};

/// The content folder, without a trailing slash: the one given to setContentDir, else the one
/// findContentDir() gives (looked up once, at the first call). Empty when none was found.
const std::string& contentDir();

/// Uses `dir` as the content folder from now on (the `--content-dir` option, tests). Trailing
/// slashes are dropped; the folder is not checked here (see missingContentFolders).
void setContentDir(const std::string& dir);

/// The places searched for the content, in order: $SEVENSTEP_CONTENT_DIR alone when it is set,
/// else the folders next to the program (see the top of this file).
std::vector<std::string> contentDirCandidates();

/// The first candidate that is a content folder, or empty.
std::string findContentDir();

/// The entries of kContentFolders that `dir` lacks (all of them when `dir` does not exist);
/// empty for a content folder.
std::vector<std::string> missingContentFolders(const std::string& dir);

} // namespace seven
