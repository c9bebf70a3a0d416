/*
 * Shows the registry's checks as a text table and as JSON. Both walk checks() from front to back,
 * so their order is the same, and no check is run.
 */
#include "refhost/validate/report/check_list.h"

#include "refhost/output/text_table.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {

std::string checkList() {
    Table table({"check", "from strictness", "what it checks"});
    for (const Check& check : checks()) {
        table.row({check.name, std::to_string(check.fromStrictness), check.description});
    }
    return table.render();
}

Json checkListJson() {
    Json list = Json::array();
    for (const Check& check : checks()) {
        Json one = Json::object();
        one.set("name", check.name);
        one.set("description", check.description);
        one.set("fromStrictness", check.fromStrictness);
        list.push(one);
    }
    Json out = Json::object();
    out.set("format", kJsonFormat);
    out.set("command", "validate --list");
    // The list is filled by now, so it does not matter whether set copies it.
    out.set("checks", list);
    return out;
}

}  // namespace refhost::validate
