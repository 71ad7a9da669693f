/*
 * Looks ratings up in the shared class palette and returns plain C strings ready to put into
 * markup.
 */
#include "tav/render/html/palette.h"

#include "tav/render/class_palette.h"

namespace tav::html {

const char* RatingFill(int lr) {
    return palette::RatingColour(lr).hex;
}

const char* RatingInk(int lr) {
    return palette::RatingInk(lr).hex;
}

const char* RatingClass(int lr) {
    return palette::RatingClassOf(lr).name;
}

}  // namespace tav::html
