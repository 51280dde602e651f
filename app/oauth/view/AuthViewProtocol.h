#pragma once

// The authorisation window's web view is a program of its own
// (prelvane-authview, app/oauth/web), so that Qt WebEngine, its OpenGL and its
// memory live only as long as that window. It speaks in lines of text:
//
//   program -> helper (standard input):  the page's address, then "close"; the
//                                         end of input closes the window too
//   helper -> program (standard output): "shown" once the window shows,
//                                         "loaded" after every finished load and
//                                         change of address, "closed" when the
//                                         user closed the window
//
// The address goes over the pipe, not the command line, so that it is never in
// the list of processes.
namespace AuthViewProtocol {

inline constexpr char ProgramName[] = "prelvane-authview";
inline constexpr char Shown[] = "shown";
inline constexpr char Loaded[] = "loaded";
inline constexpr char Closed[] = "closed";
inline constexpr char Close[] = "close";
// Arguments: the window's title, and on X11 the window it stays above.
inline constexpr char TitleOption[] = "--title";
inline constexpr char ParentOption[] = "--parent";

} // namespace AuthViewProtocol
