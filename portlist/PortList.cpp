/*
 * Lists the serial port names through Qt, dropping whatever the list held.
 */
#include "PortList.h"

#include <QSerialPortInfo>

void GetSerialPorts(std::vector<std::string>& list) {
  list.clear();
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) list.push_back(info.portName().toStdString());
}
