// The barcode structure as the settings window edits it: nine segment
// descriptors, the check that guards the save and the layout, the save and
// the layout computation. No widget here: the window keeps a
// StructureFields mirror of its boxes and hands it to these functions.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Database;
}
struct BarcodeStructure;

namespace settings {

inline constexpr int kSegmentCount = 9;
inline constexpr int kMaxPositions = 21; // the layout's positions, the most a barcode may have

struct SegmentDescriptor {
    QString listName;    // name in List1/List2 and for vSetSegmentEnabled ("色号", "自定义1", ...)
    QString startColumn; // config columns
    QString lenColumn;
    QString nameColumn;  // custom segments only
    QString startBox;    // object names of its boxes and spin buttons
    QString lenBox;
    QString nameBox;     // custom segments only
    QString startUD;
    QString lenUD;
    QString rowLabel;
    QString markerRow;   // lblTiaoma11 ... lblTiaoma19
    QString markerCaption; // design caption of the marker ("色号", "自1", ...)
    int tab = 0;         // its code-table tab of SSTab1
    QColor colour;       // its bars in the layout
    int customIndex = -1; // 0..2 for the custom segments
    bool isCustom() const { return customIndex >= 0; }
};

// In the order of the check and the layout: colour, size, style, collar,
// season, year, custom 1 to 3.
const std::array<SegmentDescriptor, kSegmentCount>& segments();
// The descriptor whose list name equals `listName` exactly, or -1.
int segmentIndex(const QString& listName);

// The window's boxes, as text. A segment is in use when its start box is enabled.
struct SegmentFields {
    bool inUse = false;
    QString start = QStringLiteral("0");
    QString length = QStringLiteral("0");
    QString name; // custom segments only
};
struct StructureFields {
    QString total = QStringLiteral("0");
    std::array<SegmentFields, kSegmentCount> seg;
};

// A refusal: the message to show and the object name of the box that gets
// the focus with its text selected ("" when the fault is not one box's).
struct Refusal {
    QString message;
    QString focusBox;
};

// vCheckBarcodeStructure's rules, first fault first; nullopt when every rule holds.
std::optional<Refusal> checkBarcodeStructure(const StructureFields& f);

// The save's further refusal, after the check: a segment in use that runs
// past the total length or past position 21 is refused with its length message.
std::optional<Refusal> checkSegmentBounds(const StructureFields& f);

// Replaces the one row of config by the fields in one transaction (a
// failure keeps the old row and throws) and sets gBarcodeLen. A segment not
// in use is stored as start 0, length 0, empty name.
void saveBarcodeStructure(db::Database& main, const StructureFields& f);

// What a stored structure puts into the boxes (look key): per segment its
// start, length and name, start 0 for a segment not used.
struct LoadedSegment {
    int start = 0;
    int length = 0;
    QString name;
};
LoadedSegment loadedSegment(const BarcodeStructure& s, int index);

// The position layout: the colour of each of the 21 bars (nullopt: neutral)
// and per segment the marker's index and caption. `refusal` is set when a
// segment would end after position 21; the segments before it stay drawn.
struct BarcodeLayout {
    struct Marker {
        int index = 0;
        QString caption;
    };
    std::array<std::optional<QColor>, kMaxPositions> bars;
    std::array<std::optional<Marker>, kSegmentCount> markers;
    std::optional<Refusal> refusal;
};
BarcodeLayout computeBarcodeLayout(const StructureFields& f);

} // namespace settings
