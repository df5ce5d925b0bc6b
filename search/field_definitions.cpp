/*
 * Walks the field-definition file, stepping the value scan for each definition, and derives from
 * it the order in which given names are defined.
 */
#include "search/field_definitions.h"

#include "database/value_file/value_scan.h"

void ForEachFieldDefinition(const std::string& path,
                            const std::function<void(const Z04Record&)>& visit) {
  // At most kMaxFieldDefinitions records are visited, and the scan is stepped before each visit.
  VisitFieldDefinitions(
      path,
      [&](const Z04Record& record) {
        StepValueScan();
        visit(record);
      },
      kMaxFieldDefinitions);
}

// Indexes of names, in the order of their first definition; undefined names are left out. For
// names {"B","A"} and definitions A, B, A, the result is {1,0}; for {"A","A"} it is {0,1}.
std::vector<size_t> OrderByFieldDefinitions(const std::string& path,
                                            const std::vector<std::string>& names) {
  std::vector<size_t> order;
  std::vector<bool> placed(names.size(), false);
  ForEachFieldDefinition(path, [&](const Z04Record& record) {
    const std::string_view name = FieldNameOf(record);
    for (size_t j = 0; j < names.size(); ++j) {
      if (!placed[j] && names[j] == name) {
        placed[j] = true;
        order.push_back(j);
      }
    }
  });
  return order;
}
