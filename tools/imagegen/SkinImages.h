// The pictures of the program's look: the 50 images that the skin table names and the program
// icon in several sizes, each a PNG file whose bytes depend on this code alone.
//
// Sizes and state counts are what the skins and layouts are built around (a skin with N states
// cuts its image into N equal cells side by side), so they are part of the interface: change
// them together with the skin table in res/ui/values/skin.xml.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace qv7::imagegen {

class Canvas;

// One state cell of an image, in image pixels.
struct Cell {
    double x, y, w, h;
    int state;
};

struct ImageSpec {
    const char* name;  // resource name, as the skin table writes it ("image_shadow_png")
    int width;
    int height;
    int states;                                       // equal cells side by side
    void (*paint)(Canvas& canvas, const Cell& cell);  // called once per state, clipped to it
};

// Every image of the skin table, in a fixed order.
const std::vector<ImageSpec>& SkinImageSpecs();
QByteArray RenderSkinImage(const ImageSpec& image);

// Edge lengths of the program icon's images, smallest first.
const std::vector<int>& IconSizes();
QByteArray RenderIcon(int size);

// What the generator writes: a path relative to the resource folder and the file's bytes.
struct OutputFile {
    QString path;
    QByteArray bytes;
};
QString SkinImagePath(const char* name);
QString IconPath(int size);
std::vector<OutputFile> RenderAll();

}  // namespace qv7::imagegen
