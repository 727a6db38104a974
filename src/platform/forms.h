#pragma once
// placeholder until the forms layer lands
