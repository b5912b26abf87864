#include "formats/picture/gif/gif_survey.h"

#include <optional>

namespace qv {

namespace {

// The colour tables met so far: whether they all hold the same colours.
class TableComparison {
  public:
    void use(const std::vector<uint8_t>& table) {
        if (!first_) {
            first_ = table;
            return;
        }
        if (table != *first_) differ_ = true;
    }
    bool differ() const { return differ_; }

  private:
    std::optional<std::vector<uint8_t>> first_;
    bool differ_ = false;
};

bool coversScreen(const GIFIMDESC& image, const GIFSCDESC& screen) {
    return image.xleft == 0 && image.ytop == 0 && image.imwidth >= screen.scwidth &&
           image.imheight >= screen.scheight;
}

}  // namespace

GifSurvey surveyGif(ByteStream& in, const GIFSCDESC& screen,
                    const std::vector<uint8_t>& globalTable) {
    GifSurvey survey;
    TableComparison tables;
    GifControl control;
    bool loops = false;
    bool backgroundShows = false;
    int images = 0;
    std::vector<uint8_t> local;
    for (int block = in.getByte(); block > 0; block = in.getByte()) {
        if (block == 0x21) {
            readExtension(in, &control, &loops);
            continue;
        }
        if (block != 0x2C) break;
        GIFIMDESC image;
        if (image.read(in) != 0) break;
        if (images++ == 0) {
            survey.hasImage = true;
            survey.firstImage = image;
            backgroundShows = !coversScreen(image, screen);
        }
        // Transparent pixels and an image cleared away show the background.
        if (control.transparent >= 0 || control.disposal == 2) backgroundShows = true;
        if (image.lct()) {
            local.resize(static_cast<size_t>(image.ncolors()) * 3);
            if (in.read(local.data(), local.size()) != local.size()) break;
            tables.use(local);
        } else {
            tables.use(globalTable);
        }
        in.getByte();  // the minimum code size
        skipSubBlocks(in);
        control = GifControl{};
    }
    // The background of an animation has the global table's colour. A single image shows
    // its background through its own table, as one palette does.
    if (images > 1 && backgroundShows && !globalTable.empty()) tables.use(globalTable);
    survey.severalTables = tables.differ();
    return survey;
}

}  // namespace qv
