/*
 * Builds the text line of a port, leaving out the fields that are empty.
 */
#include "PortList.h"

#include <cstdio>

std::string PortLine(const TPortInfo& port) {
  std::string line = port.Name;
  for (const std::string* text : {&port.Description, &port.Manufacturer, &port.SerialNumber})
    if (!text->empty()) line += "\t" + *text;
  // One nonzero id is enough: vendor 0x0403 with product 0 gives 0403:0000.
  if (port.VendorId != 0 || port.ProductId != 0) {
    char ids[16];
    std::snprintf(ids, sizeof ids, "%04x:%04x", port.VendorId, port.ProductId);
    line += "\t";
    line += ids;
  }
  return line;
}
