/*
 * Reads the driver's parameter catalogue by calling Parametr for each group in kParameterGroups,
 * with the index rising from 0, until it returns type 0. For each parameter it then asks
 * TekstListyParametru for the list texts by the parameter's name, stopping when that call returns
 * false. Both loops are capped, so a driver that never ends a list cannot hang the host. TypeName
 * maps a type code to a translated label.
 */
#include "catalogue.h"
#include "host_texts.h"

#include <cstring>

namespace host {
namespace {

// Upper bounds that keep a misbehaving driver from looping the host forever.
constexpr int kMaxParameters = 1000;
constexpr int kMaxListTexts = 1000;

std::string FromBuffer(const char (&buf)[TARGODLL_BUFSIZE]) {
    // strnlen stops at TARGODLL_BUFSIZE - 1, so a buffer the driver filled without a terminator
    // still yields at most that many characters.
    return std::string(buf, strnlen(buf, TARGODLL_BUFSIZE - 1));
}

}  // namespace

std::vector<ParameterDef> ReadCatalogue(const DriverApi& api) {
    std::vector<ParameterDef> out;
    for (int group : kParameterGroups) {
        for (int index = 0; index < kMaxParameters; ++index) {
            char name[TARGODLL_BUFSIZE] = {}, desc[TARGODLL_BUFSIZE] = {},
                 def[TARGODLL_BUFSIZE] = {}, e1[TARGODLL_BUFSIZE] = {},
                 e2[TARGODLL_BUFSIZE] = {};
            int extraInt = 0;
            const int type = api.Parametr(group, index, name, desc, def, e1, e2, &extraInt);
            // Type 0 ends the current group, and the next group starts again at index 0.
            if (type == 0) break;
            ParameterDef p{group, index, type, FromBuffer(name), FromBuffer(desc),
                           FromBuffer(def), FromBuffer(e1), FromBuffer(e2), extraInt, {}, {}, {}};
            for (int item = 0; item < kMaxListTexts; ++item) {
                char text[TARGODLL_BUFSIZE] = {};
                if (!api.TekstListyParametru(p.name.c_str(), item, text)) break;
                p.listTexts.push_back(FromBuffer(text));
            }
            out.push_back(std::move(p));
        }
    }
    return out;
}

const char* TypeName(int type) {
    switch (type) {
        case 1: return Text("TypeText");
        case 2: return Text("TypeOffered");
        case 4: return Text("TypeNumber");
        case 6: return Text("TypeDirectory");
        case 7: return Text("TypeChoice");
        default: return Text("TypeOther");
    }
}

}  // namespace host
