// Names for the cases of parameterised tests. Without a name generator
// GoogleTest numbers the cases and ctest shows a byte dump of each case
// struct, pointers included, which changes from one build to the next; a
// case named after what it checks also says what failed.
#pragma once

#include <string>

namespace cartfolio::fixtures {

// The case's own `name` field, for tables of structs that carry one:
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::ValuesIn(kCases), fixtures::CaseName());
// Names may hold only letters, digits and underscores.
struct CaseName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace cartfolio::fixtures
