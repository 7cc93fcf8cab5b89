/*
 * Gathers the serial ports through Qt's QSerialPortInfo. The plain list of names is taken from the
 * detailed one, so both come from the same query.
 */
#include "PortList.h"

#include <QSerialPortInfo>

void GetSerialPorts(std::vector<std::string>& list) {
  list.clear();
  for (const TPortInfo& port : GetSerialPortInfos()) list.push_back(port.Name);
}

std::vector<TPortInfo> GetSerialPortInfos() {
  std::vector<TPortInfo> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    TPortInfo port;
    port.Name = info.portName().toStdString();
    port.Description = info.description().toStdString();
    port.Manufacturer = info.manufacturer().toStdString();
    port.SerialNumber = info.serialNumber().toStdString();
    // Qt tells a missing id from a zero one; here a missing id leaves the field at its default 0.
    if (info.hasVendorIdentifier()) port.VendorId = info.vendorIdentifier();
    if (info.hasProductIdentifier()) port.ProductId = info.productIdentifier();
    ports.push_back(std::move(port));
  }
  return ports;
}
