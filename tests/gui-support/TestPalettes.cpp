/*
 * Supplies two palettes: one asked from the application's current style, the other built from
 * constants. The first needs a QApplication, and its colours follow whichever style is set at the
 * time of the call.
 */
#include "TestPalettes.h"

#include <QApplication>
#include <QStyle>

namespace TestPalettes {

QPalette light()
{
    // Taken from the style and not from QApplication::palette(), which would carry any palette
    // already set on the application.
    return QApplication::style()->standardPalette();
}

QPalette dark()
{
    const QColor window(0x2b, 0x2b, 0x2e);
    const QColor text(0xe8, 0xe8, 0xea);
    // Derives the bevel shades (light, mid, dark) from the button and window colours.
    QPalette palette(QColor(0x3a, 0x3a, 0x3e), window);
    // The constructor works out the remaining roles from its two colours; these calls replace the
    // ones that need an exact value.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x1f, 0x1f, 0x22));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x74, 0xd4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x78, 0xae, 0xff));
    palette.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x94));
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    // setColor without a group writes the active, inactive and disabled colours alike. The greys
    // must therefore come after the calls above, which would otherwise overwrite them with the
    // normal text colour.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x84));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x84));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x84));
    return palette;
}

} // namespace TestPalettes
