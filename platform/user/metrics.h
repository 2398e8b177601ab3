// The fixed sizes of the window manager's drawing. GetSystemMetrics reports
// these, so that a program that sizes its windows from the metrics gets
// exactly the client areas that the frames leave.
#pragma once

namespace pix::metrics {

constexpr int kBorder = 1;   // WS_BORDER, and the lines inside frames
constexpr int kFrame = 4;    // WS_THICKFRAME: line, two of border colour, line
constexpr int kDlgFrame = 4; // WS_DLGFRAME without WS_BORDER
// The caption area: the window's top border line, the bar and the line
// under the bar. Inside a thicker frame the frame's inner line is the top
// line, so the caption adds kCaption - kBorder below the frame.
constexpr int kCaption = 20;
constexpr int kCaptionBar = kCaption - 2 * kBorder; // the bar's own rows
constexpr int kBoxSize = kCaptionBar;               // system-menu, minimise, maximise boxes
constexpr int kMenuBar = 20;                        // the bar and the line under it
constexpr int kScrollBar = 17; // width of a vertical, height of a horizontal bar
constexpr int kThumb = kScrollBar;
constexpr int kArrow = kScrollBar;
constexpr int kIcon = 32;
constexpr int kCursor = 32;
// A minimised window: the icon in a frame with the title under it.
constexpr int kIconSlotWidth = 76;
constexpr int kIconSlotHeight = kIcon + 20;
constexpr int kIconSlotGap = 4;
constexpr int kMinTrackWidth = 100;
constexpr int kMinTrackHeight = kCaption + 2 * kFrame;
// Two clicks make a double click within this time and distance.
constexpr unsigned kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;

} // namespace pix::metrics
