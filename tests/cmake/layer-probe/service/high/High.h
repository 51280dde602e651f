#pragma once

int probe_high();
