#pragma once

int probe_low();
