#include "game/frame/BoxedArgs.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

const BoxedArgs& EmptyArgs() {
    static const BoxedArgs empty;
    return empty;
}

namespace boxing {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : type.name();
    std::free(d);
    // The standard string's full name is noise in a log line.
    if (name.rfind("std::__cxx11::basic_string<char", 0) == 0 ||
        name.rfind("std::__1::basic_string<char", 0) == 0 || name.rfind("std::basic_string<char", 0) == 0)
        return "std::string";
    return name;
}

nlohmann::json RenderFloat(float v) {
    // fmt prints the shortest text that reads back as the same float; the double parsed from it
    // is what nlohmann prints. Non-finite values have no JSON number form.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return std::strtod(fmt::format("{}", v).c_str(), nullptr);
}

std::string MismatchText(const BoxedArgs& objs, size_t index, const std::type_info& wanted) {
    if (index >= objs.size())
        return fmt::format("argument {} is missing ({} sent), expected {}", index, objs.size(),
                           TypeName(wanted));
    return fmt::format("argument {} holds {}, expected {}", index, objs[index].TypeName(), TypeName(wanted));
}

}  // namespace boxing

nlohmann::json RenderArgs(const BoxedArgs& objs) {
    nlohmann::json out = nlohmann::json::array();
    for (const BoxedArg& a : objs) out.push_back(a.Render());
    return out;
}
